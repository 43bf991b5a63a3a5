// voxloop: the game's executable. Everything lives in app/lib so tests can run it in-process.
#include "app/lib/Application.h"

int main(int argc, char** argv)
{
    return Voxloop::RunMain(argc, argv);
}
