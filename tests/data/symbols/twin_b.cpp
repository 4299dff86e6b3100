// The other library that defines the same function.
int twin_value() { return 2; }
