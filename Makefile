# The README's two commands, make run and make test, and a few helpers.
# Each installs the Debian packages it needs when they are missing.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= 2

PACKAGES = cmake g++ make python3 qt6-base-dev libgtest-dev libbenchmark-dev libcli11-dev libssl-dev openssl time
SUDO = $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps configure build run test test-release test-sanitize bench tables clean

all: build

deps:
	@missing=""; \
	for package in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$package 2>/dev/null | grep -q '^install ok installed$$' \
	    || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCHMARKS=OFF

configure: $(BUILD_DIR)/CMakeCache.txt

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quorvane-cli --help

test-release: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

test: test-release test-sanitize

bench: build
	./$(BUILD_DIR)/bench/quorvane_bench_ciphers
	python3 bench/end_to_end.py $(BUILD_DIR)/bench/quorvane_file_operation --memory

tables:
	python3 tools/generate_tables.py

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
