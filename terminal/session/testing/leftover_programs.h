// The end of a test with sessions over pipe connections: no local program may outlive the
// sessions that the test let go.
#pragma once

#include <vector>

// Kills the local programs of pipe connections that still run (PipeTermStream::
// KillRunningPrograms) and, when there were any, runs the calling thread's messages for a
// while, so that their connections' last events reach their sessions before the test's
// objects go. The process ids that were still running (empty: none were).
std::vector<int> EndLeftoverPrograms();
