#pragma once
/// Registers the gift event's components (board, service, gifts, fireworks, candy canes,
/// lanterns) for scenes.
void RegisterXmasTypes();
