// vortigen: command-line generator of random automata.
int main() { return 0; }
