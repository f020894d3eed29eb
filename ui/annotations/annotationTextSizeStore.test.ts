import { afterEach, describe, expect, it } from 'vitest';
import { annotationLabelHaloPx, annotationLabelPx, annotationTextScale, annotationTextSizeStore, type AnnotationTextSize } from './annotationTextSizeStore';

afterEach(() => annotationTextSizeStore.setState({ textSize: 'medium' }));

describe('annotation text size', () => {
  it('starts at medium', () => {
    expect(annotationTextSizeStore.getState().textSize).toBe('medium');
  });

  it.each<[AnnotationTextSize, number, number, number]>([
    ['small', 0.5, 13, 1.5],
    ['medium', 0.75, 18, 2],
    ['large', 1, 24, 3],
  ])('%s: text scale %s, label %s px, halo %s px', (size, scale, px, halo) => {
    annotationTextSizeStore.getState().setTextSize(size);
    expect([annotationTextScale(), annotationLabelPx(), annotationLabelHaloPx()]).toEqual([scale, px, halo]);
  });

  it('ignores an unknown size', () => {
    annotationTextSizeStore.getState().setTextSize('huge' as AnnotationTextSize);
    expect(annotationTextSizeStore.getState().textSize).toBe('medium');
  });
});
