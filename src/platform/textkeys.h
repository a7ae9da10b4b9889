// Keys in text mode (the pauses of long listings).
#pragma once

// Waits for one key and returns its character: read unbuffered and without
// echo from the terminal when standard input is one, else the next byte of
// standard input. A key that sends several bytes (a cursor key, a letter
// outside ASCII) gives its first byte and the rest is dropped. At the end of
// standard input it returns 'q'.
int ReadTextKey();
