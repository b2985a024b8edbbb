/*
 * Shows a file dialog by building an argument vector for an external dialog program and running it
 * as a child process whose standard output is captured. The setters only store settings;
 * buildCommand turns them into arguments, and runModal runs that command and keeps the single path
 * it prints. Each call to runModal clears the previous selection first, so a failed or cancelled
 * run leaves nothing selected.
 */
#include "toolkit/file_selector.h"

#include "toolkit/child_process.h"

#include <cstring>

namespace VSTGUI {

namespace {

constexpr const char* kDialogProgram = "zenity";
// Longer than any path the system accepts; a longer answer is no path at all.
constexpr std::size_t kMaxAnswerBytes = 65536;

} // namespace

CFileExtension::CFileExtension(const UTF8String& description, const UTF8String& extension,
                               const UTF8String& mimeType, int32_t macType, const UTF8String& uti)
    : description(description), extension(extension), mimeType(mimeType), uti(uti), macType(macType)
{}

bool CFileExtension::operator==(const CFileExtension& other) const
{
    // The description is not compared, so two extensions that differ only in their label are
    // equal.
    return extension == other.extension && mimeType == other.mimeType && uti == other.uti &&
           macType == other.macType;
}

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style)
{
    return new CNewFileSelector(parent, style);
}

CNewFileSelector::CNewFileSelector(CFrame* parent, Style style) : frame(parent), style(style) {}

void CNewFileSelector::setTitle(const UTF8String& text)
{
    title = text;
}
void CNewFileSelector::setInitialDirectory(const UTF8String& path)
{
    initialPath = path;
}
void CNewFileSelector::setDefaultSaveName(const UTF8String& name)
{
    defaultSaveName = name;
}

void CNewFileSelector::setDefaultExtension(const CFileExtension& extension)
{
    // The default extension is kept as its own copy. buildCommand uses it only when no extensions
    // were added.
    defaultExtension = makeOwned<CFileExtension>(extension);
}

void CNewFileSelector::addFileExtension(const CFileExtension& extension)
{
    extensions.push_back(extension);
}

uint32_t CNewFileSelector::getNumSelectedFiles() const
{
    return static_cast<uint32_t>(selectedFiles.size());
}

UTF8StringPtr CNewFileSelector::getSelectedFile(uint32_t index) const
{
    // The pointer refers to stored text and stays valid only until the next runModal clears the
    // list.
    return index < selectedFiles.size() ? selectedFiles[index].c_str() : nullptr;
}

std::vector<std::string> CNewFileSelector::buildCommand() const
{
    // Every value travels inside its own "--option=value" argument, so no title or file
    // name can pose as another option.
    std::vector<std::string> command{kDialogProgram, "--file-selection"};
    if (style == kSelectSaveFile) {
        command.emplace_back("--save");
        // Save mode also asks the dialog to confirm before overwriting an existing file.
        command.emplace_back("--confirm-overwrite");
    } else if (style == kSelectDirectory)
        command.emplace_back("--directory");
    if (!title.empty())
        command.push_back(std::string("--title=") + title.get());

    std::string start = initialPath.get();
    // Example: the folder "/home/x" with the name "a.txt" gives "/home/x/a.txt". With no name it
    // gives "/home/x/", whose trailing slash marks it as a folder. A name with no folder is passed
    // alone.
    if (!defaultSaveName.empty()) {
        if (!start.empty() && start.back() != '/')
            start += '/';
        start += defaultSaveName.get();
    } else if (!start.empty() && start.back() != '/')
        start += '/';
    if (!start.empty())
        command.push_back("--filename=" + start);

    std::vector<const CFileExtension*> filters;
    for (const auto& e : extensions)
        filters.push_back(&e);
    if (filters.empty() && defaultExtension)
        filters.push_back(defaultExtension.get());
    for (const auto* e : filters) {
        // An extension with an empty pattern adds no filter. A filter is labelled with its
        // description, or with the extension when there is none, for example "Text files | *.txt".
        if (e->getExtension().empty())
            continue;
        const std::string name =
            e->getDescription().empty() ? e->getExtension().get() : e->getDescription().get();
        command.push_back("--file-filter=" + name + " | *." + e->getExtension().get());
    }
    return command;
}

bool CNewFileSelector::runModal()
{
    // Clearing first means any early return below leaves no selection behind.
    selectedFiles.clear();
    ChildProcessOptions options;
    options.captureOutput = true;
    options.maxOutput = kMaxAnswerBytes;
    const auto result = runChildProcess(buildCommand(), options);
    // Not found, cancelled (exit 1) or failed: nothing chosen.
    if (!result.started || result.exitCode != 0)
        return false;

    std::string path = result.output;
    // Only one trailing newline is removed, so a path that ends in other whitespace keeps it.
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    // An answer as long as the cap, or one that holds a NUL byte, is rejected as a whole. At most
    // one path is ever stored.
    if (path.empty() || path.size() >= kMaxAnswerBytes || path.find('\0') != std::string::npos)
        return false;
    selectedFiles.push_back(std::move(path));
    return true;
}

} // namespace VSTGUI
