#pragma once
// The modes in which the item launchers and their editors run.
enum EditMode : int { kModeNew = 1, kModeEdit = 3, kModeCopy = 5 };
