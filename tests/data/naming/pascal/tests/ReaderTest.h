#pragma once
// Test code is not product code.
void helper_for_tests();
