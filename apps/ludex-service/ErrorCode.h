#pragma once

namespace ludex_service {

// Error codes carried in the "code" member of an error answer.
enum class ErrorCode {
  Default = 0,
  NoSessionStart = 1,
  NoDevice = 2,
  SessionAlreadyCompleted = 3,
  VariableNotRegistered = 10,
  InvalidSignature = 20,
  MissingSignature = 30,
  MissingState = 40,
  InvalidState = 50,
  InvalidApp = 60,
  DeviceAppMismatch = 70,
};

}  // namespace ludex_service
