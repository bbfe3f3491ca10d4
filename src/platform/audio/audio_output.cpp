/*
 * Wraps an OpenAL device and context, and hands out clips and voices as small integer ids in which
 * 0 means failure. Open builds the context, AddClip copies samples into buffers, and StartVoice
 * attaches a buffer to a source and plays it. Sources are created on demand up to kMaxVoices and
 * then reused, so a voice id names a slot rather than one particular play. Without OpenAL, a
 * second set of definitions keeps the same interface and Open returns null.
 */
#include "platform/audio/audio_output.h"

#if SKEDADDLE_HAS_OPENAL
#include <al.h>
#include <alc.h>
#endif

namespace platform::detail {

#if SKEDADDLE_HAS_OPENAL

namespace {
// The game is left-handed (+Z forward), OpenAL right-handed (−Z forward): mirroring Z
// keeps left and right where the player sees them.
void ToAl(const Vector3& v, ALfloat out[3]) {
  // The point (1, 2, 3) becomes (1, 2, -3). Inspect negates Z again on the way back.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}
}  // namespace

// sources and busy run in parallel and must grow together, as a slot number indexes both.
struct AudioOutput::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> buffers;  // clip id = index + 1
  std::vector<ALuint> sources;  // voice id = index + 1
  std::vector<bool> busy;

  // Gives 0 for an id out of range, which callers treat as no such voice.
  ALuint Source(uint32_t voice) const {
    return voice >= 1 && voice <= sources.size() ? sources[voice - 1] : 0;
  }
};

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    error = "no audio output device could be opened";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    // Undone in reverse order, as a context must be destroyed before its device is closed.
    if (impl->context) alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    error = "the audio device opened but gave no context";
    return nullptr;
  }
  // With a rolloff of 1, gain is full up to the reference distance and falls in a straight line to
  // zero at the maximum: for 2 and 10, a source 6 away plays at half gain.
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  alGetError();
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(impl)));
}

AudioOutput::AudioOutput(std::unique_ptr<Impl> newImpl) : impl(std::move(newImpl)) {}

AudioOutput::~AudioOutput() {
  // The order matters: buffers are detached and deleted, then the sources, and the context is
  // released as current before it is destroyed. All the al calls need it to be current.
  ClearClips();
  if (!impl->sources.empty())
    alDeleteSources(static_cast<ALsizei>(impl->sources.size()), impl->sources.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl->context);
  alcCloseDevice(impl->device);
}

std::string AudioOutput::DeviceName() const {
  const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

uint32_t AudioOutput::AddClip(const SoundClip& clip) {
  if (clip.samples.empty()) return 0;
  // OpenAL holds an error until it is read, so an older one is discarded here; otherwise the check
  // below would blame it on this clip.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  impl->buffers.push_back(buffer);
  return static_cast<uint32_t>(impl->buffers.size());
}

// Sources are kept for reuse. Clip ids start again from 1 afterwards, so the caller must forget
// its old clip and voice ids.
void AudioOutput::ClearClips() {
  for (size_t i = 0; i < impl->sources.size(); ++i) {
    alSourceStop(impl->sources[i]);
    alSourcei(impl->sources[i], AL_BUFFER, 0);  // a buffer still attached cannot be deleted
    impl->busy[i] = false;
  }
  if (!impl->buffers.empty())
    alDeleteBuffers(static_cast<ALsizei>(impl->buffers.size()), impl->buffers.data());
  impl->buffers.clear();
  alGetError();
}

uint32_t AudioOutput::StartVoice(uint32_t clip, const VoiceSettings& settings) {
  if (clip < 1 || clip > impl->buffers.size()) return 0;
  size_t slot = 0;
  while (slot < impl->busy.size() && impl->busy[slot]) ++slot;
  // The search found no idle slot, so a new source is added unless the limit is reached. A return
  // of 0 here lets the caller free a voice and try again.
  if (slot == impl->sources.size()) {
    if (slot >= static_cast<size_t>(kMaxVoices)) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    impl->sources.push_back(source);
    impl->busy.push_back(false);
  }
  const ALuint source = impl->sources[slot];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(impl->buffers[clip - 1]));
  // A reused source still has the settings of its last voice, so the ones that matter are set
  // again for each play, in both branches below.
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, settings.gain);
  alSourcef(source, AL_PITCH, 1.0f);
  if (settings.position) {
    ALfloat p[3];
    ToAl(*settings.position, p);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source, AL_POSITION, p);
    alSourcef(source, AL_REFERENCE_DISTANCE, settings.referenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, settings.maxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    // A flat sound sits at the listener's own position and moves with it, and zero rolloff turns
    // distance attenuation off.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(source, AL_POSITION, zero);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  alSourcePlay(source);
  if (alGetError() != AL_NO_ERROR) {
    // The slot was not yet marked busy, so the source stays in the pool for a later voice;
    // detaching the buffer lets it be deleted.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alGetError();
    return 0;
  }
  impl->busy[slot] = true;
  return static_cast<uint32_t>(slot + 1);
}

void AudioOutput::SetVoiceGain(uint32_t voice, float gain) {
  if (const ALuint source = impl->Source(voice)) alSourcef(source, AL_GAIN, gain);
}

// Returns the slot to the pool without deleting the source. The next StartVoice may give out the
// same id, so the caller must drop it after this.
void AudioOutput::ReleaseVoice(uint32_t voice) {
  const ALuint source = impl->Source(voice);
  if (!source) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  impl->busy[voice - 1] = false;
}

VoiceState AudioOutput::Inspect(uint32_t voice) const {
  VoiceState state;
  const ALuint source = impl->Source(voice);
  // An unknown id gets a default VoiceState.
  if (!source) return state;
  ALint looping = 0, relative = 0, playing = 0;
  ALfloat p[3] = {0, 0, 0};
  alGetSourcef(source, AL_GAIN, &state.gain);
  alGetSourcei(source, AL_LOOPING, &looping);
  alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
  alGetSourcei(source, AL_SOURCE_STATE, &playing);
  alGetSourcefv(source, AL_POSITION, p);
  state.loop = looping == AL_TRUE;
  state.positional = relative == AL_FALSE;
  state.position = Vector3(p[0], p[1], -p[2]);
  state.playing = playing == AL_PLAYING;
  return state;
}

void AudioOutput::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
  // AL_ORIENTATION takes six floats, the forward vector followed by the up vector.
  ALfloat p[3], orientation[6];
  ToAl(position, p);
  ToAl(forward, orientation);
  ToAl(up, orientation + 3);
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_ORIENTATION, orientation);
}

#else  // built without OpenAL: no device ever opens

// Left empty, but it has to be a complete type for the unique_ptr to destroy it.
struct AudioOutput::Impl {};

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string& error) {
  error = "this build has no audio output (OpenAL was not found when it was configured)";
  return nullptr;
}
AudioOutput::AudioOutput(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
AudioOutput::~AudioOutput() = default;
std::string AudioOutput::DeviceName() const { return ""; }
// Returns 0 like a refused clip in the OpenAL build, so callers need no separate case.
uint32_t AudioOutput::AddClip(const SoundClip&) { return 0; }
void AudioOutput::ClearClips() {}
uint32_t AudioOutput::StartVoice(uint32_t, const VoiceSettings&) { return 0; }
void AudioOutput::SetVoiceGain(uint32_t, float) {}
void AudioOutput::ReleaseVoice(uint32_t) {}
VoiceState AudioOutput::Inspect(uint32_t) const { return {}; }
void AudioOutput::SetListener(const Vector3&, const Vector3&, const Vector3&) {}

#endif

}  // namespace platform::detail
