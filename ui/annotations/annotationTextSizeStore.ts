// The text size shared by every annotation: the view toolbar sets it, the project file keeps it.
import { createStore } from 'zustand/vanilla';

export type AnnotationTextSize = 'small' | 'medium' | 'large';

export const ANNOTATION_TEXT_SIZES: readonly AnnotationTextSize[] = ['small', 'medium', 'large'];

/** Scale of the 3D texts of dimensions, protractors and comments. */
export const ANNOTATION_TEXT_SCALE: Readonly<Record<AnnotationTextSize, number>> = { small: 0.5, medium: 0.75, large: 1 };
/** Font size of the part-name labels, px. */
export const ANNOTATION_LABEL_PX: Readonly<Record<AnnotationTextSize, number>> = { small: 13, medium: 18, large: 24 };
/** Width of the white halo around part-name labels, px. */
export const ANNOTATION_LABEL_HALO_PX: Readonly<Record<AnnotationTextSize, number>> = { small: 1.5, medium: 2, large: 3 };

export interface AnnotationTextSizeState {
  textSize: AnnotationTextSize;
  setTextSize(size: AnnotationTextSize): void;
}

export function isAnnotationTextSize(value: unknown): value is AnnotationTextSize {
  return typeof value === 'string' && (ANNOTATION_TEXT_SIZES as readonly string[]).includes(value);
}

export const annotationTextSizeStore = createStore<AnnotationTextSizeState>()((set) => ({
  textSize: 'medium',
  setTextSize: (size) => {
    if (isAnnotationTextSize(size)) set({ textSize: size });
  },
}));

/** `ANNOTATION_TEXT_SCALE` of the current text size. */
export function annotationTextScale(): number {
  return ANNOTATION_TEXT_SCALE[annotationTextSizeStore.getState().textSize];
}

export function annotationLabelPx(): number {
  return ANNOTATION_LABEL_PX[annotationTextSizeStore.getState().textSize];
}

export function annotationLabelHaloPx(): number {
  return ANNOTATION_LABEL_HALO_PX[annotationTextSizeStore.getState().textSize];
}
