// TermEmulator: construction, reset, the choice of tables, the key sequences of its modes,
// and the run loop with its front ends, classification and observer.
#include "terminal/emulation/term_emulator.h"

#include <algorithm>
#include <cstring>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/key_sequences.h"

using platform::BYTE;

namespace {

// Clears a flag when the scope ends, however it ends.
class RunGuard {
public:
    explicit RunGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunGuard() { flag_ = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

TermEmulator::TermEmulator(IEmulationDocument* document, const TermSessionServices& session,
                           IEmulationApplication* app)
    : TermEmulator(nullptr, session, EmulationHost{document, app}) {}

TermEmulator::TermEmulator(const EmulationHost& host, const TermSessionServices& session)
    : TermEmulator(&host, session, EmulationHost{}) {}

TermEmulator::TermEmulator(const EmulationHost* host, const TermSessionServices& session,
                           const EmulationHost& own)
    : ownHost_(own),
      host_(host != nullptr ? *host : ownHost_),
      session_(session),
      screen_(session.screen),
      sound_(&DefaultSoundHook()),
      sleeper_(&DefaultSleeper()),
      hostCommands_(session.link, session.hostCommands, session.downloads, options_, host_),
      operatingSystemCommands_(session.titles, session.settings, options_, host_),
      userKeys_(session.keymaps.GetRuntimeKeymap()),
      printer_(options_, host_),
      vtDispatcher_(*this, state_, parser_, screen_, session_, host_),
      wyseDispatcher_(*this, state_, screen_, session_),
      termcapDispatcher_(*this, screen_, session_) {
    session_.settings.GetEmulationOptions(options_);
    observerIgnoresControls_ = options_.waitForStringsIgnoresColor;
    SelectEmulation(session_.settings.GetEmulationText(EmulationTextOption::Emulation));
    Reset();
    state_.saved.autoWrap = options_.lineWrap;
    for (int i = 0; i < 4; ++i) {
        state_.saved.g[i] = state_.g[i];
    }
}

TermEmulator::~TermEmulator() = default;

void TermEmulator::SelectEmulation(std::string_view name) {
    // Termcap entries and the Wyse tables come with their own emulations; every name the
    // tables do not know selects VT100.
    parser_.SelectTables(TablesForEmulation(name));
    state_.scoAnsi = name == "SCOANSI";
    state_.wyse = name == "WYSE50" || name == "WYSE60";
    termcapDispatcher_.Select(name);
}

void TermEmulator::Reset() {
    ResetModes();
    parser_.Enter(parser_.GetTables().ground);
    CloseStrings();
    printer_.DropPrintSink();
    state_.mouseTrackingMode = 0;
    state_.tabStops.fill(0);
    for (int column = 8; column < kTabStopCount; column += 8) {
        state_.tabStops[column] = 1;
    }
    state_.csiIntroducer = "\033[";
    state_.ss3Introducer = "\033O";
    screen_.SetForegroundColor(-1);
    screen_.SetBackgroundColor(-1);
    state_.singleShift2 = false;
    state_.singleShift3 = false;
    wyseDispatcher_.Reset();
}

void TermEmulator::ResetModes() {
    FlushPending();
    session_.settings.GetEmulationOptions(options_);
    state_.insertMode = false;
    state_.originMode = false;
    state_.autoWrap = options_.lineWrap;
    state_.keypadApplication = options_.keypadMode ? 1 : 0;
    state_.cursorKeysApplication = options_.cursorKeyMode;
    state_.newlineMode = options_.newlineMode;
    screen_.SetScrollRegion(0, screen_.GetRows() - 1);
    screen_.SetCursorRow(0);
    screen_.SetCursorColumn(0, true);
    screen_.SetReverseVideo(false);
    state_.rendition = 0;
    state_.designationTarget = -1;
    state_.g[0] = VtDispatcher::DefaultCharset(
        session_.settings.GetEmulationText(EmulationTextOption::DefaultScs));
    state_.g[1] = state_.g[2] = state_.g[3] = TermScreen::GetDecSpecialGraphics();
    state_.gl = state_.gr = 0;
    screen_.SetCursorVisible(true);
}

std::string TermEmulator::GetKeySequence(int code) const {
    KeySequenceModes modes;
    modes.keypadApplication = state_.keypadApplication != 0;
    modes.cursorKeysApplication = state_.cursorKeysApplication;
    modes.csi = state_.csiIntroducer;
    modes.ss3 = state_.ss3Introducer;
    return MakeKeySequence(code, modes);
}

void TermEmulator::CloseStrings() {
    userKeys_.Close();
    operatingSystemCommands_.Close();
    hostCommands_.Close();
}

void TermEmulator::FlushPending() {
    screen_.FlushRun(state_.insertMode);
    // A control between the bytes of a multi-byte character drops the partial character
    // (the transformer holds one exactly while the continuation flag is set).
    if (multiByteContinuation_) {
        session_.settings.GetEncodingTransformer().ResetInput();
        multiByteContinuation_ = false;
    }
}

void TermEmulator::BeginRun(IReceiveObserver* observer) {
    // The termcap mode dispatches no notification.
    if (host_.app != nullptr && termcapDispatcher_.GetTermcap() == nullptr) {
        host_.app->DispatchOneNotification();
    }
    session_.settings.GetEmulationOptions(options_);
    bellBudget_ = kBellsPerRun;
    stop_ = false;
    ResumeJumpRows();
    observer_ = observer;
    byteMask_ = options_.strip8thBit ? 0x7F : 0xFF;
    // The display code page may have changed since the last run: the entries it filled
    // are emptied, marked by their characters alone (a plain store each).
    for (int i = 0; i < filledCount_; ++i) {
        cellsCache_[filledEntries_[static_cast<std::size_t>(i)]].ch = kNoCharacter;
    }
    filledCount_ = 0;
}

void TermEmulator::EndRun() {
    input_ = nullptr;
    inputSize_ = position_ = committed_ = 0;
    jumpScanEnd_ = 0;
    observer_ = nullptr;
    source_ = nullptr;
    screen_.FlushRun(state_.insertMode);
    jumpRowsChanges_ = screen_.GetChangeCount();
}

void TermEmulator::Run(const char* text) {
    if (running_) {
        return;
    }
    RunGuard guard(running_);
    BeginRun(nullptr);
    input_ = reinterpret_cast<const BYTE*>(text);
    inputSize_ = std::strlen(text);
    position_ = committed_ = 0;
    jumpScanEnd_ = 0;
    RunBatch();
    EndRun();
}

void TermEmulator::RunReceived(IReceiveSource& received, IReceiveObserver* observer) {
    if (running_) {
        return;
    }
    RunGuard guard(running_);
    // The display of the screen hides its cursor while the batch changes the screen; a
    // display that changed meanwhile (the tab switched) was never told of the batch.
    ITermDisplay& display = screen_.GetDisplay();
    display.BeginBatch();
    BeginRun(observer);
    source_ = &received;
    for (;;) {
        const std::span<const BYTE> bytes = received.Read();
        if (bytes.empty()) {
            break;
        }
        input_ = bytes.data();
        inputSize_ = bytes.size();
        position_ = committed_ = 0;
        jumpScanEnd_ = 0;
        const bool finished = RunBatch();
        if (committed_ > 0) {
            received.Consume(committed_);
        }
        if (!finished) {
            break;
        }
    }
    EndRun();
    if (&screen_.GetDisplay() == &display) {
        display.EndBatch();
    }
}

void TermEmulator::CommitInput() {
    if (RunningText() || committed_ == 0) {
        return;
    }
    source_->Consume(committed_);
    const std::span<const BYTE> received = source_->Read();
    position_ -= committed_;
    jumpScanEnd_ -= std::min(jumpScanEnd_, committed_);
    committed_ = 0;
    input_ = received.data();
    inputSize_ = received.size();
}

// The fast paths of the batch loop (ignored control runs, printable runs, whole sequences,
// parameter digits) hold while no observer is offered the characters, no string front end
// collects bytes and no printer controller takes them: what only a full step, a control
// sequence or the end of the controller changes.
inline bool TermEmulator::IsPlainGround() const {
    return observer_ == nullptr && !userKeys_.IsOpen() && !operatingSystemCommands_.IsOpen() &&
           !hostCommands_.IsOpen() && (RunningText() || !printer_.IsControllerOn());
}

// Runs the steps of one batch; true when every byte of it was used, false when the run
// must end (stopped, closing, or a sequence waits for bytes).
bool TermEmulator::RunBatch() {
    if (termcapDispatcher_.GetTermcap() != nullptr) {
        return RunTermcapBatch();
    }
    // The document can only start closing from its own thread's message loop, which does
    // not run inside a batch: one look per batch is enough.
    if (host_.document != nullptr && host_.document->IsClosing()) {
        return false;
    }
    passThroughLimit_ = session_.settings.GetEncodingTransformer().GetPassThroughLimit();
    decodesUtf8_ = session_.settings.GetEncodingTransformer().DecodesUtf8();
    if (RunningText()) {
        passThroughLimit_ = std::min(passThroughLimit_, 0x7F);
    }
    bool plainGround = IsPlainGround();
    while (position_ < inputSize_) {
        if (stop_) {
            return false;
        }
        if (!plainGround && printer_.IsControllerOn() && !RunningText()) {
            // The printer stream takes the received bytes itself and consumes what it
            // prints; the run ends while it keeps the controller.
            CommitInput();
            const bool controllerEnded = printer_.FeedController(*source_);
            position_ = committed_ = 0;
            jumpScanEnd_ = 0;
            const std::span<const BYTE> received = source_->Read();
            input_ = received.data();
            inputSize_ = received.size();
            if (!controllerEnded) {
                return false;
            }
            plainGround = IsPlainGround();
            continue;
        }
        const std::size_t stepStart = position_;
        int b = input_[position_] & byteMask_;
        if (plainGround) {
            const BYTE* const table = parser_.GetCurrentTable();
            if (b < 0x20 && table[b] == TERM_IGNORE) {
                SkipIgnoredControls(table);
                committed_ = position_;
                continue;
            }
            if (parser_.IsGround()) {
                if (b == control_bytes::ESC) {
                    if (RunScannedSequence()) {
                        // A cursor move or a rendition leaves the front ends and the printer
                        // as they were.
                        committed_ = position_;
                        continue;
                    }
                    const WholeSequence whole = RunWholeSequence();
                    if (whole == WholeSequence::Incomplete) {
                        return false;
                    }
                    if (whole == WholeSequence::Done) {
                        // A control sequence may start the printer controller.
                        plainGround = IsPlainGround();
                        committed_ = position_;
                        continue;
                    }
                }
                const bool prints = table[b] == TERM_PRINT;
                // A byte beyond the pass-through limit starts no plain run.
                if (prints && b <= passThroughLimit_ && !multiByteContinuation_ &&
                    !state_.singleShift2 && !state_.singleShift3) {
                    PrintFastRun();
                    if (position_ != stepStart) {
                        committed_ = position_;
                        continue;
                    }
                }
                if (!RunningText() && passThroughLimit_ < 0xFF &&
                    (prints || (multiByteContinuation_ && b >= 0x20))) {
                    PrintEncodedRun();
                    if (position_ != stepStart) {
                        committed_ = position_;
                        continue;
                    }
                }
            } else if (b < 0x80 && table[b] == TERM_PARAM) {
                // Digits of a sequence, collected without the full step.
                parser_.Parameters().CollectDigit(b);
                committed_ = ++position_;
                continue;
            }
        }
        ++position_;
        if (RunningText() && b >= 0x80) {
            // Characters of a given text beyond ASCII always print.
            b += 0x100;
        }
        const Step step = StepByte(b);
        if (step == Step::Incomplete) {
            position_ = stepStart;
            return false;
        }
        committed_ = position_;
        // A full step may open or close a string front end or start the printer controller.
        plainGround = IsPlainGround();
    }
    return !stop_;
}

// A run of C0 controls that the current state ignores (a flood of NUL padding) in one
// step: what the first of them does (the pending run flushed, a partial character dropped)
// is all that the whole run does.
void TermEmulator::SkipIgnoredControls(const BYTE* table) {
    FlushPending();
    std::size_t at = position_ + 1;
    while (at < inputSize_) {
        const int b = input_[at] & byteMask_;
        if (b >= 0x20 || table[b] != TERM_IGNORE) {
            break;
        }
        ++at;
    }
    position_ = at;
}

TermEmulator::Step TermEmulator::StepByte(int b) {
    // Front ends, first match wins (the printer controller is served by the batch loop).
    if (userKeys_.IsOpen() && userKeys_.TakeByte(b)) {
        return Step::Done;
    }
    if (operatingSystemCommands_.IsOpen()) {
        const OperatingSystemCommands::Byte taken = operatingSystemCommands_.TakeByte(b);
        if (taken == OperatingSystemCommands::Byte::Taken) {
            return Step::Done;
        }
        if (taken == OperatingSystemCommands::Byte::EscapeAndPassed) {
            StepByte(control_bytes::ESC);
        }
    }
    if (hostCommands_.IsOpen()) {
        if (hostCommands_.TakeByte(b, session_.settings.GetEncodingTransformer())) {
            stop_ = true;
        }
        return Step::Done;
    }

    const int action = parser_.Classify(b, multiByteContinuation_);
    if (action != TERM_PRINT && b < 0x20) {
        FlushPending();
    }

    if (observer_ != nullptr && action != TERM_PRINT && !OfferToObserver(action, b)) {
        stop_ = true;
    }
    return Dispatch(action, b);
}

// Execute is defined first and inline: the run loop's dispatch takes it in without a call of
// its own for each action.
inline TermEmulator::Step TermEmulator::Execute(int action, int b) {
    const BYTE* previous = parser_.GetCurrentTable();
    // Controls act inside a sequence without ending it; parameters and ignored bytes keep
    // collecting. Every other action ends the sequence (those that open one set its table).
    const bool keepsState = action == TERM_PARAM || action == TERM_PARAM_SEP ||
                            action == TERM_PARAM_SUB || action == TERM_IGNORE ||
                            (b < 0x20 && action != TERM_INVALID);
    if (!keepsState) {
        parser_.EndSequence();
    }
    Step step = Step::Done;
    if (action == TERM_PRINT) {
        multiByteContinuation_ = !PrintChar(b, state_.rendition, state_.insertMode, true);
    } else if (action == TERM_PARAM) {
        parser_.Parameters().CollectDigit(b);
    } else if (action == TERM_PARAM_SEP) {
        parser_.Parameters().NextParameter();
    } else if (action == TERM_PARAM_SUB) {
        parser_.Parameters().NextSubParameter();
    } else if (action == TERM_IGNORE || action == TERM_INVALID) {
        // Nothing to carry out.
    } else if (!state_.wyse || !wyseDispatcher_.Dispatch(action, b, parser_.GetArguments())) {
        // The Wyse actions appear only in the Wyse tables.
        step = vtDispatcher_.Dispatch(action, b);
    }
    if (step == Step::Incomplete) {
        parser_.SetState(previous);
    }
    return step;
}

TermEmulator::Step TermEmulator::Dispatch(int action, int b) {
    if (SequenceParser::TakesArguments(action)) {
        std::size_t used = 0;
        if (!parser_.TakeArguments(action, std::span(input_ + position_, inputSize_ - position_),
                                   byteMask_, used)) {
            // Read again, whole, on a later run.
            FlushPending();
            return Step::Incomplete;
        }
        position_ += used;
    }
    return Execute(action, b);
}

bool TermEmulator::OfferToObserver(int action, int b) {
    switch (action) {
        case TERM_BEL:
        case TERM_BS:
        case TERM_CR:
        case TERM_LF:
            break;
        case TERM_HT:
            if (options_.displayTab) {
                return true;
            }
            break;
        default:
            if (observerIgnoresControls_) {
                return true;
            }
            break;
    }
    return observer_->OnCharacterReceived(static_cast<char16_t>(b & 0xFF));
}
