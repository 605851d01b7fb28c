#include "shell/application.h"

int main(int argc, char** argv) { return orvalo::RunApplication(argc, argv); }
