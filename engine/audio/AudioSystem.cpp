/*
 * Gives an audio output its sound bank and moves the output on at the end of each frame. For an
 * audible output, one constructor hands over a silent outline at once and starts the synthesis on
 * a worker; OnStage polls for the result, while WaitForBank blocks for it. Both end in
 * TakeSynthesisedBank, which fills the outline in place and prepares the output again.
 */
#include "engine/audio/AudioSystem.h"

#include <chrono>

#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/RecordingAudioOutput.h"

namespace eng::audio {

AudioSystem::AudioSystem(World& world) : AudioSystem(world, std::make_unique<RecordingAudioOutput>()) {}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioOutput> output)
    : m_World(world), m_Output(output ? std::move(output) : std::make_unique<RecordingAudioOutput>()) {
  const int rate = m_Output->SampleRate();
  // The outline and the worker use the same rate, so clips keep their length when real samples
  // replace the silent ones.
  m_Bank = SoundBank::Outline(rate);
  // Outputs that play nothing keep the silent outline: no synthesis at all.
  if (m_Output->Audible()) m_Synthesis = std::async(std::launch::async, [rate] { return SoundBank::Synthesise(rate); });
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
  if (stage != FrameStage::EndOfFrame) return;
  if (m_Synthesis.valid() && m_Synthesis.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeSynthesisedBank();
  m_Output->Advance(m_World.GetTime().UnscaledDelta());
}

void AudioSystem::WaitForBank() {
  if (m_Synthesis.valid()) TakeSynthesisedBank();
}

void AudioSystem::TakeSynthesisedBank() {
  // get() leaves the future invalid, which turns BankReady true and keeps OnStage from taking the
  // bank twice.
  SoundBank real = m_Synthesis.get();
  // The samples move into the clips sources already hold, so every pointer to a clip stays good.
  m_Bank.FillFrom(std::move(real));
  m_Output->Prepare(m_Bank);
}

}  // namespace eng::audio
