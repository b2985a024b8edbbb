/*
 * Holds an element's attributes as name-to-string pairs, one value per name. The typed getters
 * parse on demand and report absence or a bad value by returning false with the output unchanged.
 * Callers can therefore preset a default and keep it when the attribute is missing.
 */
#pragma once
// Attribute names and values of a UI description element.

#include "toolkit/ccolor.h"
#include "toolkit/crect.h"

#include <map>
#include <string>

namespace VSTGUI {

class UIAttributes {
public:
    using Map = std::map<std::string, std::string>;

    UIAttributes() = default;
    explicit UIAttributes(const Map& m) : attributes(m) {}

    bool hasAttribute(const std::string& name) const { return attributes.count(name) != 0; }
    // nullptr when absent.
    const std::string* getAttributeValue(const std::string& name) const;
    // Replaces any earlier value of the same name.
    void setAttribute(const std::string& name, const std::string& value) { attributes[name] = value; }
    void removeAttribute(const std::string& name) { attributes.erase(name); }

    // "x, y"
    bool getPointAttribute(const std::string& name, CPoint& p) const;
    bool getDoubleAttribute(const std::string& name, double& value) const;
    bool getIntegerAttribute(const std::string& name, int32_t& value) const;
    // "true"/"false"
    bool getBooleanAttribute(const std::string& name, bool& value) const;

    const Map& getMap() const { return attributes; }
    Map::const_iterator begin() const { return attributes.begin(); }
    Map::const_iterator end() const { return attributes.end(); }

    // Static so that text not stored in a map can use the same parsing rules as the getters.
    static bool stringToPoint(const std::string& s, CPoint& p);
    static bool stringToDouble(const std::string& s, double& value);

private:
    Map attributes;
};

} // namespace VSTGUI
