#pragma once
/// Names the menu framework's components and their fields for scene files.
void RegisterMenuTypes();
