// The smallest console program: the yardstick a TavCtl run's time is
// printed beside.
int main() { return 0; }
