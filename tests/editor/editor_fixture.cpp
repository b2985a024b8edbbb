/*
 * Gives each editor test a controller initialized against a host shared by the whole process, with
 * the recorder as its component handler; openEditor opens the editor off screen on request, and
 * TearDown closes the editor before terminating the controller.
 */
#include "tests/editor/editor_fixture.h"

#include "sdk/hosting/test_host_application.h"
#include "tests/host/private_data_home.h"

#include <algorithm>
#include <cstdlib>

using namespace Steinberg;

namespace zvktest {

void EditorFixture::SetUpTestSuite()
{
    usePrivateDataHome();
    VSTGUI::VST3Editor::setResourceFolder(ZVK_BUNDLE_DIR "/Contents/Resources");
}

void EditorFixture::SetUp()
{
    // Function-local static: made on first use and reused by every later test.
    static IPtr<Vst::TestHostApplication> host = owned(new Vst::TestHostApplication());
    controller = new Vst::AGainController();
    ASSERT_EQ(controller->initialize(host), kResultOk);
    controller->setComponentHandler(&recorder);
}

void EditorFixture::TearDown()
{
    if (editor) {
        editor->close();
        editor->release();
    }
    if (controller) {
        controller->setComponentHandler(nullptr);
        controller->terminate();
        controller->release();
    }
}

Vst::myVST3Editor2* EditorFixture::openEditor()
{
    IPlugView* view = controller->createView("editor");
    editor = dynamic_cast<Vst::myVST3Editor2*>(view);
    // A nonfatal failure, so the pointer is still returned and TearDown releases it.
    if (editor && !editor->open(nullptr))
        ADD_FAILURE() << "the editor did not open off screen";
    return editor;
}

VSTGUI::OffscreenImage EditorFixture::render()
{
    return VSTGUI::renderToImage(*editor->getFrame());
}

int channelDistance(const VSTGUI::CColor& a, const VSTGUI::CColor& b)
{
    // Largest of the three per-channel differences; alpha is not compared.
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

} // namespace zvktest
