# Varnel: setup, build, run, test, bench.
SHELL := /bin/bash
BUILD := build
HOST_BUILD := $(BUILD)/host
FILE ?=

.PHONY: setup build ui host host-test assets run test lint test-ui test-e2e test-host test-host-e2e bench clean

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

# The test build: the host with its test hooks and the host's tests, in $(HOST_BUILD)/test-hooks.
# The shipped program, $(HOST_BUILD)/varnel_desktop, has no test hooks.
host-test: host
	cmake --build $(HOST_BUILD) -j$$(nproc) --target varnel_desktop_test_hooks host_tests

run: build
	$(HOST_BUILD)/varnel_desktop $(if $(FILE),"$(FILE)")

test: build
	@$(MAKE) --no-print-directory lint test-ui test-host test-e2e test-host-e2e

# Both checks run, so one report shows every finding.
lint:
	cd ui && status=0; npm run --silent lint || status=1; npm run --silent depcheck || status=1; exit $$status

test-ui:
	cd ui && npm run --silent typecheck && npx vitest run

test-e2e:
	cd ui && node --test e2e/

test-host: host-test
	scripts/with-keyring ctest --test-dir $(HOST_BUILD) --output-on-failure -j$$(nproc)

test-host-e2e: host-test
	scripts/host-e2e

bench: build
	cd ui && npx vitest bench --run
	@shopt -s nullglob; benches=($(HOST_BUILD)/*_bench); \
	if [ $${#benches[@]} -eq 0 ]; then echo "bench: no host benchmarks were built in $(HOST_BUILD)" >&2; exit 1; fi; \
	for b in "$${benches[@]}"; do scripts/with-keyring "$$b" || exit 1; done
	scripts/with-keyring xvfb-run -a -s "-screen 0 1600x1000x24" node host/bench/credential_frames.mjs
	cd ui && node bench/runEngineFrame.mjs
	cd ui && node bench/runHoverSnap.mjs
	cd ui && node bench/runGizmos.mjs
	cd ui && node bench/runProjectFile.mjs
	cd ui && node bench/runStandardEditor.mjs
	scripts/host-bench

clean:
	rm -rf $(BUILD) ui/dist
