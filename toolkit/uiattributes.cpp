/*
 * Typed reads of UI description attributes. Every getter finds the raw string first and then
 * parses it strictly; on any failure it returns false and leaves the output untouched.
 */
#include "toolkit/uiattributes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace VSTGUI {

const std::string* UIAttributes::getAttributeValue(const std::string& name) const
{
    auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

// Blanks allowed are spaces and tabs around the number. An empty or blank string, trailing text
// ("1.5x"), overflow, infinity or NaN all fail.
bool UIAttributes::stringToDouble(const std::string& s, double& value)
{
    const char* begin = s.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (*begin == 0)
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(v))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != 0)
        return false;
    value = v;
    return true;
}

bool UIAttributes::stringToPoint(const std::string& s, CPoint& p)
{
    // Splits at the first comma: "3, 4" gives (3, 4), but "1,2,3" fails because "2,3" is not a
    // whole number.
    const auto comma = s.find(',');
    if (comma == std::string::npos)
        return false;
    double x = 0, y = 0;
    if (!stringToDouble(s.substr(0, comma), x) || !stringToDouble(s.substr(comma + 1), y))
        return false;
    p = CPoint(x, y);
    return true;
}

bool UIAttributes::getPointAttribute(const std::string& name, CPoint& p) const
{
    const std::string* v = getAttributeValue(name);
    return v && stringToPoint(*v, p);
}

bool UIAttributes::getDoubleAttribute(const std::string& name, double& value) const
{
    const std::string* v = getAttributeValue(name);
    return v && stringToDouble(*v, value);
}

bool UIAttributes::getIntegerAttribute(const std::string& name, int32_t& value) const
{
    double d = 0;
    // Accepts any whole value in int32 range written as a double: "3.0" and "1e3" pass, "3.5"
    // fails.
    if (!getDoubleAttribute(name, d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX)
        return false;
    value = static_cast<int32_t>(d);
    return true;
}

bool UIAttributes::getBooleanAttribute(const std::string& name, bool& value) const
{
    const std::string* v = getAttributeValue(name);
    if (!v)
        return false;
    // Case-sensitive: only exactly "true" or "false" are accepted.
    if (*v == "true")
        value = true;
    else if (*v == "false")
        value = false;
    else
        return false;
    return true;
}

} // namespace VSTGUI
