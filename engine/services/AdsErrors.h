#pragma once

namespace engine {

// Why an ads service call failed, and how a shown ad ended; the names go into log lines.
enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdsShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Timeout,
};
enum class AdsShowCompletionState { Skipped, Completed, Unknown };

const char* nameOf(AdsInitializationError e);
const char* nameOf(AdsLoadError e);
const char* nameOf(AdsShowError e);
const char* nameOf(AdsShowCompletionState s);

}  // namespace engine
