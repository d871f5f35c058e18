// Stands in for a Windows program that crashes: it writes through a null pointer, as a fault in
// Tarvolen would, so that the Wine runner can be seen to report the crash as a failure.
int main() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
