# make run   — installs what is missing, builds, starts the application
# make test  — installs what is missing, builds, runs every test
# make bench — builds and runs the benchmarks
# make win   — the Windows launcher (cross-compiled), also built by make test
# make fuzz  — libFuzzer over the readers of outside bytes, FUZZ_SECONDS each

SHELL := /bin/bash
.SHELLFLAGS := -eu -o pipefail -c
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
# emcc finds acorn through Debian's Node module folder.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

CORE_JS := build/wasm/app/shell/lorvek-core.js
WWW := build/page/www

.PHONY: all run test deps wasm page native win bench clean

all: native win

deps:
	@scripts/deps.sh

wasm: deps
	@emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/wasm -j$(JOBS)

page: wasm
	@node scripts/build-page.mjs --core $(CORE_JS) --out $(WWW)

native: page
	@cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DLORVEK_WWW_DIR=$(CURDIR)/$(WWW) >/dev/null
	@cmake --build build/native -j$(JOBS)

win: page
	@cmake -S . -B build/win -DCMAKE_BUILD_TYPE=Release -DLORVEK_LAUNCHER_ONLY=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DLORVEK_WWW_DIR=$(CURDIR)/$(WWW) >/dev/null
	@cmake --build build/win -j$(JOBS)

test: native win
	@node scripts/check-layers.mjs
	@ctest --test-dir build/native --output-on-failure -j$(JOBS)
	@node --test --test-concurrency=1 tests/wasm/*.test.mjs tests/e2e/*.test.mjs \
	  tests/process/*.test.mjs

bench: native
	@cmake --build build/wasm -j$(JOBS) --target workbook_read_wasm analiz_bench_wasm calisma_bench_wasm sablon_bench_wasm blok_bench_wasm word_form_bench_wasm kimlik_bench_wasm kitap_bench_wasm
	@build/native/bench/engine_bench
	@node bench/workbook/run.mjs
	@echo "analysis and identification, native:" && build/native/bench/analiz_bench
	@echo "analysis and identification, WebAssembly:" && node build/wasm/bench/analiz-bench.js
	@node bench/calisma/run.mjs
	@node bench/birlestir/run.mjs
	@node bench/sablon/run.mjs
	@node bench/sayfa/run.mjs
	@node bench/sayfa/alim.mjs

# With a display the launcher opens its application window; without one it
# serves the page and prints its address.
run: native
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then build/native/launcher/lorvek; \
	  else build/native/launcher/lorvek sunucu; fi

# Not part of make test: a bounded run of each fuzz target (fuzz/run.sh).
FUZZ_SECONDS ?= 60

.PHONY: fuzz
fuzz: deps
	@CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/fuzz -j$(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh

clean:
	rm -rf build/wasm build/page build/native build/win
