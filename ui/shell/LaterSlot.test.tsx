// @vitest-environment happy-dom
import { act, lazy } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mount } from '../foundation/testUtils';
import { LaterSlot } from './LaterSlot';

describe('slots for later elements', () => {
  afterEach(() => vi.restoreAllMocks());

  it('keeps the rest of the layout when a later element fails to load', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const Broken = lazy(async () => {
      throw new Error('module failed');
    });
    const Shown = lazy(async () => ({ default: ({ text }: { text: string }) => <b>{text}</b> }));
    const view = mount(
      <div>
        <span>bar</span>
        <LaterSlot name="Broken" component={Broken} />
        <LaterSlot name="Shown" component={Shown} props={{ text: 'panel' }} />
        <LaterSlot name="Absent" component={null} />
      </div>,
    );
    await act(async () => {
      await new Promise((r) => setTimeout(r, 10));
    });
    expect(view.container.textContent).toBe('barpanel');
    view.unmount();
  });
});
