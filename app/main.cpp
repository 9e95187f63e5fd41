/*
 * Hands the command line to app::runStempelix, whose result becomes the exit code.
 */
#include "Program.h"

int main(int argc, char** argv)
{
    return app::runStempelix(argc, argv);
}
