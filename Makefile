# Varnel: setup, build, run, test, bench.
SHELL := /bin/bash
BUILD := build
HOST_BUILD := $(BUILD)/host
FILE ?=

.PHONY: setup build ui host assets run test test-ui test-e2e test-host test-host-e2e bench clean

setup:
	@scripts/setup

build: setup
	@$(MAKE) --no-print-directory ui assets host

ui:
	scripts/gen_typeface_fonts.py --if-missing
	cd ui && npm run --silent build

# The page's build output becomes the host's compiled-in asset table.
assets:
	python3 scripts/gen_assets.py ui/dist $(HOST_BUILD)/generated/embedded_assets.cpp

host:
	cmake -S host -B $(HOST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_ASSETS_CPP=$(abspath $(HOST_BUILD))/generated/embedded_assets.cpp >/dev/null
	cmake --build $(HOST_BUILD) -j$$(nproc)

run: build
	$(HOST_BUILD)/varnel_desktop $(if $(FILE),"$(FILE)")

test: build
	@$(MAKE) --no-print-directory test-ui test-host test-e2e test-host-e2e

test-ui:
	cd ui && npm run --silent typecheck && npx vitest run

test-e2e:
	cd ui && node --test e2e/

test-host:
	scripts/with-keyring ctest --test-dir $(HOST_BUILD) --output-on-failure -j$$(nproc)

test-host-e2e:
	scripts/host-e2e

bench: build
	cd ui && npx vitest bench --run
	@shopt -s nullglob; benches=($(HOST_BUILD)/*_bench); \
	if [ $${#benches[@]} -eq 0 ]; then echo "bench: no host benchmarks were built in $(HOST_BUILD)" >&2; exit 1; fi; \
	for b in "$${benches[@]}"; do scripts/with-keyring "$$b" || exit 1; done
	scripts/with-keyring xvfb-run -a -s "-screen 0 1600x1000x24" node host/bench/credential_frames.mjs
	cd ui && node bench/runEngineFrame.mjs

clean:
	rm -rf $(BUILD) ui/dist
