// velmora-regsvr: registers class server libraries (see com/registration_tool.h).
#include "com/registration_tool.h"

#include <iostream>

int main(int argc, char **argv) {
    return velmora::com::RunRegistrationTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                             std::cerr);
}
