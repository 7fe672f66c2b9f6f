// Main frames over FrameTestDocuments, headless: each opened with tabs of the given titles and
// destroyed after the test, warning beeps counted, the responder and the global options
// dropped again. The frame's tests on one thread and across window threads share it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/shell_execute.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/main_frame.h"

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        previousBeep_ = platform::SetBeepHandler([this](platform::UINT type) {
            if (type == platform::MB_ICONWARNING) {
                ++beeps_;
            }
        });
    }
    void TearDown() override {
        // The frames delete themselves with their windows.
        for (platform::HWND window : windows_) {
            if (platform::IsWindow(window) != platform::FALSE) {
                platform::DestroyWindow(window);
            }
        }
        platform::PumpUntilIdle();
        platform::SetModalResponder({});
        platform::SetBeepHandler(previousBeep_);
        ResetGlobalConfig();
    }

    // A frame on the document with the sessions' titles (the first `connected` connected),
    // each added as a tab by the document's way.
    MainFrame* Open(FrameTestDocument& document, const std::vector<std::u16string>& titles,
                    int connected = 0, const MainFrame::StartOptions& options = {}, int x = 0) {
        for (std::size_t i = 0; i < titles.size(); ++i) {
            document.AddSession(titles[i], static_cast<int>(i) < connected);
        }
        MainFrame* frame = MakeFrame(document, options, x);
        if (frame == nullptr) {
            return nullptr;
        }
        windows_.push_back(frame->GetSafeHwnd());
        for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
            frame->GetTabs().AddTab(document.Token(i), titles[static_cast<std::size_t>(i)]);
        }
        platform::PumpUntilIdle();
        document.TakeCalls();
        return frame;
    }

    GlobalConfig& Config() { return *GetGlobalConfig().Get(); }

    // Dispatches what is queued as the program's pump does: the frame and its bars first.
    static void PumpAsTheProgram() {
        platform::MSG message{};
        while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) !=
               platform::FALSE) {
            if (!platform::AfxPreTranslateMessage(&message)) {
                platform::DispatchMessageW(&message);
            }
        }
    }

    platform::RECT TabRect(MainFrame& frame, int index) {
        platform::RECT rect{};
        frame.GetTabs().GetTabStrip().SendMessage(platform::TCM_GETITEMRECT,
                                                  static_cast<platform::WPARAM>(index),
                                                  reinterpret_cast<platform::LPARAM>(&rect));
        return rect;
    }

    FrameTestDocument document_;
    std::vector<platform::HWND> windows_;
    int beeps_ = 0;
    platform::BeepHandler previousBeep_;
};
