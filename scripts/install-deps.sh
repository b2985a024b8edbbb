#!/usr/bin/env bash
# Installs what building ZVK needs on Debian, with the helpers the plug-in calls at run time
# (xclip for clipboard presets, zenity for the preset file dialogs); with --test also what
# the test suite needs.
set -euo pipefail
build_pkgs=(
  build-essential cmake pkg-config
  juce-modules-source-data
  libcairo2-dev libxcb1-dev libx11-xcb-dev libexpat1-dev libfontconfig-dev libfreetype-dev
  libcurl4-openssl-dev
  fonts-liberation fonts-dejavu-core
  xclip zenity
)
test_pkgs=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils imagemagick openbox
  openssl python3 clang libclang-rt-14-dev clang-format
  locales # the locale sources, from which a preset test compiles a decimal-comma locale
  ardour
)
pkgs=("${build_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then pkgs+=("${test_pkgs[@]}"); fi
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${pkgs[@]}"
