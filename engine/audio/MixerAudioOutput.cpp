/*
 * Plays sound clips through SDL_mixer. Prepare turns each clip of a bank into a chunk, by way of a
 * WAV image in memory, and Start puts a chunk on a free channel under a new voice id. Channels are
 * reused while ids count up, so Stop, SetVolume and IsPlaying go through ChannelOf to learn
 * whether the voice still owns its channel. Chunks are found by clip address, so a clip must not
 * move between calls.
 */
#include "engine/audio/MixerAudioOutput.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

namespace eng::audio {

namespace {

constexpr int kChannels = 32;

void Put16(std::vector<Uint8>& out, Uint16 v) {
  out.push_back(static_cast<Uint8>(v & 0xFF));
  out.push_back(static_cast<Uint8>(v >> 8));
}
void Put32(std::vector<Uint8>& out, Uint32 v) {
  Put16(out, static_cast<Uint16>(v & 0xFFFF));
  Put16(out, static_cast<Uint16>(v >> 16));
}

// A mono 16-bit WAV image of the clip; the mixer converts it to the device's format.
std::vector<Uint8> WavImage(const SoundClip& clip) {
  // Two bytes a sample after a 44-byte header: 100 samples give 200 data bytes, and the RIFF size
  // below is then 236, the whole 244 less its first 8.
  const auto dataBytes = static_cast<Uint32>(clip.samples.size() * 2);
  std::vector<Uint8> out;
  out.reserve(44 + dataBytes);
  for (char c : std::string_view("RIFF")) out.push_back(static_cast<Uint8>(c));
  Put32(out, 36 + dataBytes);
  for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<Uint8>(c));
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<Uint32>(clip.sampleRate));
  Put32(out, static_cast<Uint32>(clip.sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  for (char c : std::string_view("data")) out.push_back(static_cast<Uint8>(c));
  Put32(out, dataBytes);
  for (float s : clip.samples) {
    // Clamping comes first, or a louder sample would not fit 16 bits; 1.0 gives 32767 and -1.0
    // gives -32767.
    auto v = static_cast<Sint16>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<Uint16>(v));
  }
  return out;
}

// Rounds to the nearest mixer step, 0 to 128: 0.35 gives 44.8, which becomes 45.
int ToMixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no audio device, sounds are silent: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("audio: the audio device cannot be opened, sounds are silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 44100, channels = 2;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(kChannels);
  auto output = std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput(rate));
  // Voice ids start at 1, so 0 marks a channel that has played no voice yet.
  output->m_ChannelVoice.assign(kChannels, 0);
  output->m_ChannelLoops.assign(kChannels, false);
  return output;
}

MixerAudioOutput::~MixerAudioOutput() {
  // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : m_Chunks) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioOutput::Prepare(const SoundBank& bank) {
  for (const std::string& key : bank.Keys()) {
    const SoundClip& clip = *bank.Find(key);
    auto it = m_Chunks.find(&clip);
    if (it == m_Chunks.end()) {
      ChunkFor(clip);
      continue;
    }
    // Made before from other samples (the silent outline while the sounds were synthesised): make
    // it again, and let the loops playing it go on with the new sound on their own channels.
    auto* old = static_cast<Mix_Chunk*>(it->second);
    // Noted before the old chunk is freed, since freeing halts its channels and the loops could no
    // longer be found. One-shots on the old chunk are cut off.
    std::vector<int> loops;
    for (int channel = 0; channel < kChannels; ++channel)
      if (old && Mix_Playing(channel) && Mix_GetChunk(channel) == old && m_ChannelLoops[std::size_t(channel)]) loops.push_back(channel);
    m_Chunks.erase(it);
    if (old) Mix_FreeChunk(old);  // halts whatever still plays it
    auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
    // The channel keeps its volume and its entry in m_ChannelVoice, so the voice id a caller holds
    // stays good; the loop begins again from its start.
    for (int channel : loops)
      if (chunk) Mix_PlayChannel(channel, chunk, -1);
  }
}

void* MixerAudioOutput::ChunkFor(const SoundClip& clip) {
  auto it = m_Chunks.find(&clip);
  if (it != m_Chunks.end()) return it->second;
  std::vector<Uint8> wav = WavImage(clip);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) Log::Warning("audio: cannot prepare the sound \"" + clip.key + "\": " + Mix_GetError());
  // A failed load is stored as null too, so later Starts of this clip return 0 without loading or
  // warning again.
  m_Chunks[&clip] = chunk;
  return chunk;
}

int MixerAudioOutput::ChannelOf(VoiceId voice) const {
  auto it = m_VoiceChannel.find(voice);
  if (it == m_VoiceChannel.end()) return -1;
  int channel = it->second;
  // A channel is reused once its sound ends; the voice is then over.
  if (m_ChannelVoice[static_cast<std::size_t>(channel)] != voice || !Mix_Playing(channel)) return -1;
  return channel;
}

AudioOutput::VoiceId MixerAudioOutput::Start(const SoundClip& clip, float volume, bool loop) {
  auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: this one-shot is dropped
  Mix_Volume(channel, ToMixerVolume(volume));
  VoiceId id = m_Next++;
  // Forget voices whose channel has moved on, so the table stays small.
  std::erase_if(m_VoiceChannel, [&](auto& entry) { return entry.second == channel; });
  m_VoiceChannel[id] = channel;
  m_ChannelVoice[static_cast<std::size_t>(channel)] = id;
  m_ChannelLoops[static_cast<std::size_t>(channel)] = loop;
  return id;
}

void MixerAudioOutput::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  // Mix_HaltChannel takes -1 to mean every channel, so without the test stopping a finished voice
  // would silence everything. Mix_Volume in SetVolume treats -1 the same way.
  if (channel >= 0) Mix_HaltChannel(channel);
  m_VoiceChannel.erase(voice);
}

void MixerAudioOutput::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, ToMixerVolume(volume));
}

bool MixerAudioOutput::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void MixerAudioOutput::SetPaused(bool paused) {
  // Paused channels still count as playing for Mix_Playing, so IsPlaying stays true through a
  // pause.
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace eng::audio
