// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { click, mount } from '../foundation/testUtils';
import { WalkthroughHud } from './WalkthroughHud';
import { walkthroughStore } from './walkthrough';

afterEach(() => walkthroughStore.setState({ active: false, eyeHeight: 1.65, groundDetection: true }));

describe('WalkthroughHud', () => {
  it('shows only while active, marks the preset of the height, and exits', () => {
    const view = mount(<WalkthroughHud />);
    expect(view.container.querySelector('.walkthrough-hud')).toBeNull();
    act(() => walkthroughStore.getState().enter());
    const radios = () => [...view.container.querySelectorAll('[role="radio"]')];
    expect(radios().map((r) => r.getAttribute('aria-checked'))).toEqual(['false', 'false', 'true']);
    expect(view.container.textContent).toContain('165cm');
    click(radios()[0]);
    expect(walkthroughStore.getState().eyeHeight).toBe(0.95);
    act(() => walkthroughStore.getState().setEyeHeight(1.4));
    expect(radios().every((r) => r.getAttribute('aria-checked') === 'false')).toBe(true);
    const buttons = [...view.container.querySelectorAll('button')];
    click(buttons[buttons.length - 1]);
    expect(walkthroughStore.getState().active).toBe(false);
    view.unmount();
  });
});
