# Sound: OpenAL playback, libsndfile decoding, and the clips synthesised at build time by tools/.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
include(GNUInstallDirs)
add_executable(qf-audio-clips tools/GenerateAudioClips.cpp)
target_link_libraries(qf-audio-clips PRIVATE qf_options PkgConfig::SNDFILE)
set(QF_AUDIO_CLIPS ui_click player_shoot enemy_shoot enemy_die_1 enemy_die_2 enemy_die_3
    character_hit_1 character_hit_2 shells_1 shells_2 footsteps_loop music_loop)
set(QF_AUDIO_CLIP_DIR ${CMAKE_BINARY_DIR}/content/audio)
list(TRANSFORM QF_AUDIO_CLIPS PREPEND ${QF_AUDIO_CLIP_DIR}/ OUTPUT_VARIABLE qf_audio_clip_files)
list(TRANSFORM qf_audio_clip_files APPEND .wav)
add_custom_command(OUTPUT ${qf_audio_clip_files}
  COMMAND qf-audio-clips ${QF_AUDIO_CLIP_DIR} ${QF_AUDIO_CLIPS}
  DEPENDS qf-audio-clips COMMENT "Synthesising the audio clips" VERBATIM)
add_custom_target(qf_audio_clips ALL DEPENDS ${qf_audio_clip_files})
qf_add_module(engine_audio engine/audio DEPS engine_rx engine_device engine_loop PkgConfig::OPENAL PkgConfig::SNDFILE)
add_dependencies(engine_audio qf_audio_clips)
target_compile_definitions(engine_audio PRIVATE QF_AUDIO_CLIP_DIR="${QF_AUDIO_CLIP_DIR}"
  QF_AUDIO_INSTALL_CLIP_DIR="${CMAKE_INSTALL_FULL_DATADIR}/quiet-floors/content/audio")
install(DIRECTORY ${QF_AUDIO_CLIP_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/quiet-floors/content)
