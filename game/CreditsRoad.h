#pragma once
/// Connects the end credits to the level runner: the level's hash, spawn point, respawn notice
/// and lock, leaving the level at their end, and resuming from their pause page.
void ConnectCredits();
