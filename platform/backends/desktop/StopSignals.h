#pragma once
// How a desktop run ends when it is told to (INT from the terminal, TERM from the system, HUP
// when the terminal goes): the signal only raises a flag; the frame loop sees it, the game makes
// its last save as at any other end, and the process then ends by the same signal. A reader of
// the protocol's answers that goes away (a closed pipe) ends nothing: SIGPIPE is ignored, and
// the game plays its input to the end and saves.
//
// The handlers interrupt a blocking read of commands (they are installed without SA_RESTART),
// so a run waiting for its next command ends too.
namespace platform::desktop {

// Installs the handlers; call once, before any thread starts.
void HandleStopSignals();
// The stop signal received, or 0.
int StopSignal();
// After the last save: ends the process by the stop signal received, if any (else returns).
void EndByStopSignal();

}  // namespace platform::desktop
