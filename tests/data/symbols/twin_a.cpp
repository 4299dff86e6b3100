// One of two libraries that define the same function, for the symbol check's own test.
int twin_value() { return 1; }
