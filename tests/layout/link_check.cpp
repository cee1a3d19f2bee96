// Linked with every object of one library and what that library names: it builds only while
// the library needs nothing from the layers above it.
int main() { return 0; }
