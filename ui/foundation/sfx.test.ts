import { describe, expect, it, vi } from 'vitest';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { CAMERA_SAMPLE_URL, createSfxPlayer } from './sfx';

class FakeParam {
  value = 0;
  events: [string, number, number][] = [];
  setValueAtTime(v: number, t: number) { this.events.push(['set', v, t]); }
  linearRampToValueAtTime(v: number, t: number) { this.events.push(['lin', v, t]); }
  exponentialRampToValueAtTime(v: number, t: number) { this.events.push(['exp', v, t]); }
}

class FakeNode {
  connections: unknown[] = [];
  connect(target: unknown) { this.connections.push(target); return target; }
}

class FakeSource extends FakeNode {
  buffer: unknown = null;
  frequency = new FakeParam();
  type = 'sine';
  started: number[] = [];
  stopped: number[] = [];
  start(t: number) { this.started.push(t); }
  stop(t: number) { this.stopped.push(t); }
}

class FakeContext {
  state = 'running';
  currentTime = 10;
  sampleRate = 44100;
  destination = {};
  gains: (FakeNode & { gain: FakeParam })[] = [];
  oscillators: FakeSource[] = [];
  bufferSources: FakeSource[] = [];
  decode = vi.fn(async (_data: ArrayBuffer) => ({ duration: 0.43 }) as unknown as AudioBuffer);
  createGain() {
    const node = Object.assign(new FakeNode(), { gain: new FakeParam() });
    this.gains.push(node);
    return node;
  }
  createOscillator() { const o = new FakeSource(); this.oscillators.push(o); return o; }
  createBufferSource() { const s = new FakeSource(); this.bufferSources.push(s); return s; }
  createBiquadFilter() { return Object.assign(new FakeNode(), { type: '', Q: new FakeParam(), frequency: new FakeParam() }); }
  createBuffer(_channels: number, length: number) {
    const data = new Float32Array(length);
    return { getChannelData: () => data, length };
  }
  decodeAudioData(data: ArrayBuffer) { return this.decode(data); }
  resume = vi.fn(async () => { this.state = 'running'; });
}

function setup(settings = { sfxEnabled: true, sfxVolume: 0.5 }) {
  const ctx = new FakeContext();
  const createContext = vi.fn(() => ctx as unknown as AudioContext);
  const fetchSample = vi.fn(async () => new ArrayBuffer(8));
  const player = createSfxPlayer({ settings: () => settings, createContext, fetchSample });
  return { ctx, createContext, fetchSample, player, settings };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('playSfx', () => {
  it('creates no audio context while sounds are off', () => {
    const { player, createContext } = setup({ sfxEnabled: false, sfxVolume: 1 });
    player.play('zushin');
    expect(createContext).not.toHaveBeenCalled();
    expect(player.hasContext()).toBe(false);
  });

  it('sets the output gain to the volume on every play', () => {
    const { player, ctx, settings } = setup();
    player.play('pop');
    const output = ctx.gains[0];
    expect(output.connections).toEqual([ctx.destination]);
    expect(output.gain.value).toBe(0.5);
    settings.sfxVolume = 0;
    player.play('pop');
    expect(output.gain.value).toBe(0);
  });

  it('builds the layers of a sound at the context time', () => {
    const { player, ctx } = setup();
    player.play('zushin');
    expect(ctx.oscillators.map((o) => [o.type, o.started, o.stopped])).toEqual([
      ['sine', [10], [10.9]],
      ['triangle', [10], [10.7]],
    ]);
    expect(ctx.oscillators[0].frequency.events).toEqual([['set', 100, 10], ['exp', 28, 10.2]]);
  });

  it('two quick pokon calls overlap with their own nodes', () => {
    const { player, ctx } = setup();
    player.play('pokon');
    player.play('pokon');
    expect(ctx.oscillators).toHaveLength(4);
    expect(ctx.oscillators.every((o) => o.stopped.length === 1)).toBe(true);
  });

  it('camera plays nothing before the sample is decoded, then plays it', async () => {
    const { player, ctx, fetchSample } = setup();
    player.play('camera');
    expect(fetchSample).toHaveBeenCalledWith(CAMERA_SAMPLE_URL);
    expect(ctx.bufferSources).toHaveLength(0);
    await flush();
    player.play('camera');
    expect(ctx.bufferSources).toHaveLength(1);
    expect(ctx.bufferSources[0].started).toEqual([10]);
    expect(fetchSample).toHaveBeenCalledTimes(1);
  });

  it('a failed load caches nothing and a later request retries', async () => {
    const { player, ctx, fetchSample } = setup();
    ctx.decode.mockRejectedValueOnce(new Error('bad data'));
    player.play('pop');
    await flush();
    expect(player.sample(CAMERA_SAMPLE_URL)).toBeNull();
    expect(fetchSample).toHaveBeenCalledTimes(2);
    await flush();
    expect(player.sample(CAMERA_SAMPLE_URL)).not.toBeNull();
  });

  it('resumes a suspended context and ignores unknown names', () => {
    const { player, ctx } = setup();
    player.play('pop');
    ctx.state = 'suspended';
    player.play('no-such-sound');
    player.play('toString');
    expect(ctx.resume).toHaveBeenCalledTimes(1);
    expect(ctx.oscillators).toHaveLength(1);
  });

  it('stays silent when audio is unavailable', () => {
    const player = createSfxPlayer({
      settings: () => ({ sfxEnabled: true, sfxVolume: 1 }),
      createContext: () => {
        throw new Error('no audio');
      },
      fetchSample: async () => new ArrayBuffer(0),
    });
    expect(() => player.play('gou')).not.toThrow();
  });
});

describe('camera sample file', () => {
  it('is 16-bit PCM, 2 channels, 44,100 Hz, 18,976 frames', () => {
    const bytes = readFileSync(fileURLToPath(new URL('./sounds/camera.wav', import.meta.url)));
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const text = (offset: number) => bytes.subarray(offset, offset + 4).toString('latin1');
    expect(text(0)).toBe('RIFF');
    expect(view.getUint32(4, true)).toBe(bytes.length - 8);
    expect(text(8)).toBe('WAVE');
    let offset = 12;
    let format: { audioFormat: number; channels: number; rate: number; bits: number; blockAlign: number } | null = null;
    let dataBytes = -1;
    while (offset + 8 <= bytes.length) {
      const id = text(offset);
      const size = view.getUint32(offset + 4, true);
      if (id === 'fmt ') {
        format = {
          audioFormat: view.getUint16(offset + 8, true),
          channels: view.getUint16(offset + 10, true),
          rate: view.getUint32(offset + 12, true),
          blockAlign: view.getUint16(offset + 20, true),
          bits: view.getUint16(offset + 22, true),
        };
      } else if (id === 'data') {
        dataBytes = size;
      }
      offset += 8 + size + (size % 2);
    }
    expect(format).toEqual({ audioFormat: 1, channels: 2, rate: 44100, blockAlign: 4, bits: 16 });
    expect(dataBytes / 4).toBe(18976);
  });
});
