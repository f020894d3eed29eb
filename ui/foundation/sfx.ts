// Short sound effects: six synthesised on Web Audio, one recorded sample (camera).
import cameraSampleUrl from './sounds/camera.wav';
import { settingsStore } from './settingsStore';

export const SFX_NAMES = ['gou', 'zushin', 'pokon', 'pop', 'hyuin', 'poi', 'camera'] as const;
export type SfxName = (typeof SFX_NAMES)[number];

export const CAMERA_SAMPLE_URL: string = cameraSampleUrl;

export interface SfxEnvironment {
  settings: () => { sfxEnabled: boolean; sfxVolume: number };
  createContext: () => AudioContext | null;
  fetchSample: (url: string) => Promise<ArrayBuffer>;
}

function defaultCreateContext(): AudioContext | null {
  const Ctor =
    (globalThis as { AudioContext?: typeof AudioContext }).AudioContext ??
    (globalThis as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  return Ctor ? new Ctor() : null;
}

async function defaultFetchSample(url: string): Promise<ArrayBuffer> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`sample fetch failed: ${url} (status ${response.status})`);
  return response.arrayBuffer();
}

type Ramp = readonly [kind: 'set' | 'lin' | 'exp', value: number, time: number];

function automate(param: AudioParam, t0: number, ramps: readonly Ramp[]): void {
  for (const [kind, value, time] of ramps) {
    if (kind === 'set') param.setValueAtTime(value, t0 + time);
    else if (kind === 'lin') param.linearRampToValueAtTime(value, t0 + time);
    else param.exponentialRampToValueAtTime(value, t0 + time);
  }
}

export interface SfxPlayer {
  play: (name: string) => void;
  /** The decoded sample for a path, or null while loading or after a failure (a later call retries). */
  sample: (path: string) => AudioBuffer | null;
  hasContext: () => boolean;
}

export function createSfxPlayer(env: SfxEnvironment): SfxPlayer {
  let context: AudioContext | null = null;
  let output: GainNode | null = null;
  const buffers = new Map<string, AudioBuffer>();
  const loading = new Set<string>();

  function sample(path: string): AudioBuffer | null {
    const cached = buffers.get(path);
    if (cached) return cached;
    const ctx = context;
    if (!ctx || loading.has(path)) return null;
    loading.add(path);
    void (async () => {
      try {
        const data = await env.fetchSample(path);
        const buffer = await ctx.decodeAudioData(data);
        buffers.set(path, buffer);
      } catch {
        // nothing cached: the next request tries again
      } finally {
        loading.delete(path);
      }
    })();
    return null;
  }

  function ensureContext(): AudioContext | null {
    if (context) {
      if (context.state === 'suspended') {
        try {
          void context.resume().catch(() => undefined);
        } catch {
          // stays silent until a user gesture allows audio
        }
      }
      return context;
    }
    try {
      const ctx = env.createContext();
      if (!ctx) return null;
      const gain = ctx.createGain();
      gain.gain.value = 1;
      gain.connect(ctx.destination);
      context = ctx;
      output = gain;
    } catch {
      context = null;
      output = null;
      return null;
    }
    sample(CAMERA_SAMPLE_URL);
    return context;
  }

  function noise(ctx: AudioContext, seconds: number): AudioBufferSourceNode {
    const length = Math.max(1, Math.floor(seconds * ctx.sampleRate));
    const buffer = ctx.createBuffer(1, length, ctx.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < length; i++) data[i] = Math.random() * 2 - 1;
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    return source;
  }

  function gainNode(ctx: AudioContext, t0: number, ramps: readonly Ramp[]): GainNode {
    const gain = ctx.createGain();
    automate(gain.gain, t0, ramps);
    gain.connect(output!);
    return gain;
  }

  function oscillator(
    ctx: AudioContext,
    type: OscillatorType,
    t0: number,
    frequency: readonly Ramp[],
    gain: readonly Ramp[],
    start: number,
    end: number,
  ): void {
    const osc = ctx.createOscillator();
    osc.type = type;
    automate(osc.frequency, t0, frequency);
    osc.connect(gainNode(ctx, t0, gain));
    osc.start(t0 + start);
    osc.stop(t0 + end);
  }

  function noiseLayer(
    ctx: AudioContext,
    t0: number,
    seconds: number,
    filter: { type: BiquadFilterType; q?: number; frequency: readonly Ramp[] },
    gain: readonly Ramp[],
    start: number,
  ): void {
    const source = noise(ctx, seconds);
    const biquad = ctx.createBiquadFilter();
    biquad.type = filter.type;
    if (filter.q !== undefined) biquad.Q.value = filter.q;
    automate(biquad.frequency, t0, filter.frequency);
    source.connect(biquad);
    biquad.connect(gainNode(ctx, t0, gain));
    source.start(t0 + start);
    source.stop(t0 + start + seconds);
  }

  const SOUNDS: Record<SfxName, (ctx: AudioContext, t0: number) => void> = {
    gou(ctx, t0) {
      noiseLayer(
        ctx,
        t0,
        0.55,
        { type: 'bandpass', q: 1.2, frequency: [['set', 50, 0], ['exp', 250, 0.2475], ['exp', 65, 0.55]] },
        [['set', 0, 0], ['lin', 0.85, 0.22], ['exp', 0.001, 0.55]],
        0,
      );
      oscillator(
        ctx,
        'triangle',
        t0,
        [['set', 25, 0], ['exp', 55, 0.2475], ['exp', 20, 0.55]],
        [['set', 0, 0], ['lin', 0.5, 0.2475], ['exp', 0.001, 0.55]],
        0,
        0.55,
      );
    },
    zushin(ctx, t0) {
      oscillator(ctx, 'sine', t0, [['set', 100, 0], ['exp', 28, 0.2]], [['set', 1, 0], ['exp', 0.001, 0.9]], 0, 0.9);
      oscillator(ctx, 'triangle', t0, [['set', 60, 0], ['exp', 35, 0.3]], [['set', 0.3, 0], ['exp', 0.001, 0.7]], 0, 0.7);
    },
    pokon(ctx, t0) {
      for (const [frequency, start] of [[523.25, 0], [783.99, 0.08]] as const) {
        oscillator(
          ctx,
          'sine',
          t0,
          [['set', frequency, start]],
          [['set', 0, start], ['lin', 0.3, start + 0.01], ['exp', 0.001, start + 0.15]],
          start,
          start + 0.15,
        );
      }
    },
    pop(ctx, t0) {
      oscillator(
        ctx,
        'sine',
        t0,
        [['set', 200, 0], ['exp', 900, 0.06]],
        [['set', 0, 0], ['lin', 0.3, 0.005], ['exp', 0.001, 0.08]],
        0,
        0.08,
      );
    },
    hyuin(ctx, t0) {
      noiseLayer(
        ctx,
        t0,
        0.13,
        { type: 'bandpass', q: 4, frequency: [['set', 1000, 0], ['exp', 3500, 0.065], ['exp', 1800, 0.13]] },
        [['set', 0, 0], ['lin', 0.5, 0.052], ['exp', 0.001, 0.13]],
        0,
      );
    },
    poi(ctx, t0) {
      noiseLayer(
        ctx,
        t0,
        0.08,
        { type: 'bandpass', q: 2, frequency: [['set', 800, 0], ['exp', 1800, 0.08]] },
        [['set', 0, 0], ['lin', 0.2, 0.015], ['exp', 0.001, 0.08]],
        0,
      );
      const s = 0.13;
      oscillator(ctx, 'sine', t0, [['set', 220, s], ['exp', 80, s + 0.06]], [['set', 0.4, s], ['exp', 0.001, s + 0.18]], s, s + 0.18);
      noiseLayer(
        ctx,
        t0,
        0.025,
        { type: 'lowpass', frequency: [['set', 1200, s]] },
        [['set', 0.15, s], ['exp', 0.001, s + 0.025]],
        s,
      );
    },
    camera(ctx, t0) {
      const buffer = sample(CAMERA_SAMPLE_URL);
      if (!buffer) return;
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(output!);
      source.start(t0);
    },
  };

  function play(name: string): void {
    try {
      const { sfxEnabled, sfxVolume } = env.settings();
      if (!sfxEnabled) return;
      const ctx = ensureContext();
      if (!ctx || !output) return;
      const volume = Number.isFinite(sfxVolume) ? Math.min(1, Math.max(0, sfxVolume)) : 0.5;
      output.gain.value = volume;
      const synth = (SOUNDS as Record<string, ((c: AudioContext, t: number) => void) | undefined>)[name];
      if (!Object.prototype.hasOwnProperty.call(SOUNDS, name) || !synth) return;
      synth(ctx, ctx.currentTime);
    } catch {
      // a sound effect never disturbs its caller
    }
  }

  return { play, sample, hasContext: () => context !== null };
}

const pagePlayer = createSfxPlayer({
  settings: () => {
    const state = settingsStore.getState();
    return { sfxEnabled: state.sfxEnabled, sfxVolume: state.sfxVolume };
  },
  createContext: defaultCreateContext,
  fetchSample: defaultFetchSample,
});

/**
 * Plays one sound effect (one of `SFX_NAMES`) at the preferred volume; silent when
 * sounds are off or the name is unknown.
 */
export function playSfx(name: string): void {
  pagePlayer.play(name);
}
