#pragma once
// The platform's file dialog. On Linux it is zenity, started without a shell with an argument
// vector (found on PATH); the chosen path comes back on its standard output. A cancelled dialog
// or a missing zenity selects nothing.
#include "toolkit/vstguibase.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CFrame;

class CFileExtension : public CBaseObject {
public:
    CFileExtension(const UTF8String& description, const UTF8String& extension,
                   const UTF8String& mimeType = "", int32_t macType = 0, const UTF8String& uti = "");
    CFileExtension(const CFileExtension& other) = default;

    const UTF8String& getDescription() const { return description; }
    const UTF8String& getExtension() const { return extension; }
    const UTF8String& getMimeType() const { return mimeType; }
    const UTF8String& getUTI() const { return uti; }
    int32_t getMacType() const { return macType; }

    bool operator==(const CFileExtension& other) const;

private:
    UTF8String description;
    UTF8String extension;
    UTF8String mimeType;
    UTF8String uti;
    int32_t macType{0};
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile, kSelectSaveFile, kSelectDirectory };

    // A selector with one reference; the frame is the dialog's owner window where there is one.
    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    // Shows the dialog and blocks until it closes; true when the user chose something.
    bool runModal();

    void setTitle(const UTF8String& title);
    void setInitialDirectory(const UTF8String& path);
    void setDefaultSaveName(const UTF8String& name);
    void setDefaultExtension(const CFileExtension& extension);
    void addFileExtension(const CFileExtension& extension);

    uint32_t getNumSelectedFiles() const;
    // The chosen path (UTF-8), or nullptr for an index past the selection.
    UTF8StringPtr getSelectedFile(uint32_t index) const;
    const CFileExtension* getDefaultExtension() const { return defaultExtension.get(); }

    // The command line runModal starts, for the record and for tests.
    std::vector<std::string> buildCommand() const;

protected:
    CNewFileSelector(CFrame* parent, Style style);

private:
    CFrame* frame;
    Style style;
    UTF8String title;
    UTF8String initialPath;
    UTF8String defaultSaveName;
    SharedPointer<CFileExtension> defaultExtension;
    std::vector<CFileExtension> extensions;
    std::vector<std::string> selectedFiles;
};

} // namespace VSTGUI
