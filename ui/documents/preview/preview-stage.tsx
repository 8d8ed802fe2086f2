import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import type { PdfPageSize } from '@/data/records';
import { pdfInkColor, pdfPaperColor } from '@/documents/pdf/pdf-palette';

export interface SheetSize {
  width: number;
  height: number;
}

/** The paper sheet in CSS pixels. */
export const pdfPreviewPageSizes: Record<PdfPageSize, SheetSize> = {
  A4: { width: 794, height: 1123 },
  LETTER: { width: 816, height: 1056 },
};

const stageMargin = 48;
// A window narrower than the margins would give a negative factor and mirror the sheet.
const smallestScale = 0.05;

/**
 * The factor that fits the sheet into the stage with 24 pixels free on each side along the tighter
 * axis, never enlarging it; while any size is still 0 the current factor stays.
 */
export function previewScale(stage: SheetSize, sheet: SheetSize, current: number): number {
  if ([stage.width, stage.height, sheet.width, sheet.height].includes(0)) return current;
  const fit = Math.min((stage.width - stageMargin) / sheet.width, (stage.height - stageMargin) / sheet.height, 1);
  return Math.max(fit, smallestScale);
}

interface PreviewStageProps {
  pageSize: PdfPageSize;
  /** The sheet's main part, top to bottom. */
  children: ReactNode;
  /** Sits at the sheet's bottom edge, below the main part. */
  footer: ReactNode;
}

/** A dark stage with one paper sheet centred on it, scaled to fit and following every resize. */
export function PreviewStage({ pageSize, children, footer }: PreviewStageProps) {
  const stageRef = useRef<HTMLDivElement>(null);
  const sheetRef = useRef<HTMLDivElement>(null);
  const [scale, setScale] = useState(1);

  // Before the first paint, so the sheet never shows at the wrong size.
  useLayoutEffect(() => {
    const stage = stageRef.current!;
    const sheet = sheetRef.current!;
    const fit = () =>
      setScale((current) =>
        previewScale(
          { width: stage.clientWidth, height: stage.clientHeight },
          { width: sheet.offsetWidth, height: sheet.offsetHeight },
          current,
        ),
      );
    fit();
    const observer = new ResizeObserver(fit);
    observer.observe(stage);
    observer.observe(sheet);
    return () => observer.disconnect();
  }, []);

  const { width, height } = pdfPreviewPageSizes[pageSize];
  return (
    <div
      data-slot="preview-stage"
      ref={stageRef}
      className="relative flex-1 overflow-hidden"
      style={{ backgroundColor: '#525659' }}
    >
      <div
        data-slot="preview-sheet"
        data-page-size={pageSize}
        ref={sheetRef}
        style={{
          position: 'absolute',
          top: '50%',
          left: '50%',
          width,
          height,
          transform: `translate(-50%, -50%) scale(${scale})`,
          overflow: 'hidden',
          display: 'flex',
          flexDirection: 'column',
          backgroundColor: pdfPaperColor,
          boxShadow: '0 25px 50px -12px rgb(0 0 0 / 25%)',
          borderRadius: 4,
          padding: 52,
          color: pdfInkColor,
          fontFamily: 'system-ui, sans-serif',
          fontSize: '10pt',
          lineHeight: 1.4,
        }}
      >
        <div style={{ flex: 1 }}>{children}</div>
        <div style={{ flexShrink: 0 }}>{footer}</div>
      </div>
    </div>
  );
}
