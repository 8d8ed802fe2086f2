// Documents draw no images.
export default function noImages() {
  throw new Error('Images are not available in documents');
}
