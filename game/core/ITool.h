#pragma once

namespace pondaro {

class ToolClass;

// Whoever holds a tool (the farmer).
class ITool {
 public:
  virtual ~ITool() = default;
  virtual ToolClass* ReturnTool() = 0;
};

}  // namespace pondaro
