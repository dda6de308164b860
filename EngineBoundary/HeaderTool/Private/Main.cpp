/*
 * Passes the arguments after the program name to RunHeaderTool, with errors going to standard
 * error.
 */
#include "HeaderToolApp.h"

#include <iostream>

int main(int ArgC, char** ArgV)
{
	std::vector<std::string> Args(ArgV + 1, ArgV + ArgC);
	return HeaderTool::RunHeaderTool(Args, std::cerr);
}
