// Pins the whole process (and every thread and process it starts later) to a number of CPUs.
#pragma once

// Takes "--cpus=N" out of argv; 0 when it is not there. Exits with a message on a bad value.
int TakeCpusOption(int &argc, char **argv);

// Restricts the calling thread, and so whatever it starts afterwards, to the last `count` CPUs
// it may use. Returns a description such as "CPUs 13-14", or exits when there are not enough.
const char *PinToCpus(int count);
