#pragma once

namespace ludex {

// The service's error codes, shared by the SDK's entry and its request queue.
struct LudexErrorCodes {
  static constexpr int CODE_ERROR_DEFAULT = 0;
  static constexpr int CODE_ERROR_NO_SESSION_START = 1;
  static constexpr int CODE_ERROR_NO_DEVICE = 2;
  static constexpr int CODE_ERROR_SESSION_ALREADY_COMPLETED = 3;
  static constexpr int CODE_ERROR_VARIABLE_NOT_REGISTERED = 10;
  static constexpr int CODE_ERROR_INVALID_SIGNATURE = 20;
  static constexpr int CODE_ERROR_MISSING_SIGNATURE = 30;
  static constexpr int CODE_ERROR_MISSING_STATE = 40;
  static constexpr int CODE_ERROR_INVALID_STATE = 50;
  static constexpr int CODE_ERROR_INVALID_APP = 60;
  static constexpr int CODE_ERROR_DEVICE_APP_MISMATCH = 70;
};

}  // namespace ludex
