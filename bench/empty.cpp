// The baseline of the round benchmark: a C++ program that does nothing, built like triliza.
int main() {
  return 0;
}
