/*
 * Defines the two shared replay switches, both off at start.
 */
#include "core/app/ReplayRecorder.h"

bool ReplayRecorder::isRecording = false;
bool ReplayRecorder::isPlaying = false;
