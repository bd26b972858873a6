#pragma once
// The game program: reads the command line, opens the window (or runs headless), sets up
// the services and runs the frame loop until the player quits or the script ends.
int RunApp(int argc, char** argv);
