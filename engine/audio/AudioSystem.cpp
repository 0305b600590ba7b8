#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/RecordingAudioOutput.h"

namespace eng::audio {

AudioSystem::AudioSystem(World& world) : AudioSystem(world, std::make_unique<RecordingAudioOutput>()) {}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioOutput> output)
    : m_World(world), m_Output(output ? std::move(output) : std::make_unique<RecordingAudioOutput>()) {
  m_Bank = m_Output->Audible() ? SoundBank::Synthesise(m_Output->SampleRate()) : SoundBank::Outline(m_Output->SampleRate());
  m_Output->Prepare(m_Bank);
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioOutput> output, SoundBank bank)
    : m_World(world),
      m_Output(output ? std::move(output) : std::make_unique<RecordingAudioOutput>()),
      m_Bank(std::move(bank)) {
  m_Output->Prepare(m_Bank);
}

std::unique_ptr<AudioOutput> AudioSystem::OpenDeviceOutput() {
  if (auto mixer = MixerAudioOutput::Open()) return mixer;
  return std::make_unique<RecordingAudioOutput>();
}

void AudioSystem::OnStage(FrameStage stage) {
  if (stage == FrameStage::EndOfFrame) m_Output->Advance(m_World.GetTime().UnscaledDelta());
}

}  // namespace eng::audio
