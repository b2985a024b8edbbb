#pragma once
// A real AGainController with a recording component handler, and its editor opened off
// screen (no window), reading the UI description and fonts from the built bundle.
#include "controller/again_controller.h"
#include "editor/my_vst3_editor2.h"
#include "tests/host/edit_recorder.h"
#include "toolkit/vstgui.h"

#include <gtest/gtest.h>

namespace zvktest {

class EditorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The editor the host would get for "editor", opened without a window.
    Steinberg::Vst::myVST3Editor2* openEditor();
    VSTGUI::OffscreenImage render();

    EditRecorder recorder;
    Steinberg::Vst::AGainController* controller = nullptr;
    Steinberg::Vst::myVST3Editor2* editor = nullptr;
};

// The colour of a pixel as 0xRRGGBB, and its distance from another per channel.
int channelDistance(const VSTGUI::CColor& a, const VSTGUI::CColor& b);

} // namespace zvktest
