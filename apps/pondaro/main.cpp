/*
 * Parses the command line, then either checks the content files or builds a runtime and runs it.
 */
#include <iostream>

#include "apps/pondaro/ProgramSetup.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/Runtime.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::CommandLine::parse(argc, argv, error);
  if (!options) {
    std::cerr << "pondaro: " << error << "\n" << engine::CommandLine::usage();
    return 2;
  }
  if (options->help) {
    std::cout << engine::CommandLine::usage();
    return 0;
  }
  if (options->validateAssets) return pondaro::app::validateAssets(*options);
  engine::Runtime runtime(*options);
  runtime.setPlatform(pondaro::app::makePlatform(*options));
  // The start hook keeps a reference to runtime and draws on the platform makePlatform recorded,
  // so both must exist before run.
  runtime.setHooks(pondaro::app::runtimeHooks(runtime));
  return runtime.run();
}
